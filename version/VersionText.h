#pragma once
// What a build says about itself: its product, version and commit.
// kProductName and kVersion come from version/BuildVersion.h (generated from
// the top-level project()); the commit is kept out of headers that others
// include, so that a new commit recompiles one file.

#include <string>
#include <string_view>

// The commit the build comes from: git's abbreviated name, with "-dirty"
// for a tree with uncommitted changes, or "unknown" outside a git checkout.
std::string_view BuildCommit();

// The line a program prints for --version, such as
// "emptytrigger-cli 1.0.0 (commit 1a2b3c4d)", without a line end.
std::string VersionText(std::string_view program);
