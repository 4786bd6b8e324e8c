#pragma once

#include <optional>
#include <string>

// One statement that runs the CREATE TRIGGER of a backup entry and then its
// COMMENT ON TRIGGER, if any, in the one transaction that the driver gives
// every statement: an EXECUTE BLOCK handing each to EXECUTE STATEMENT. Either
// both take effect or neither does, so a trigger never comes back without
// its description. The texts pass as BLOBs in the attachment's character set
// `characterSet`, built from literals of at most 16000 bytes each, so a
// source of any length fits (a string literal holds at most 64 KB, a VARCHAR
// 32 KB).
std::string RecreationBlock(const std::string& create, const std::optional<std::string>& comment,
                            const std::string& characterSet);
