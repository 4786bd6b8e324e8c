#include "ui/StartupFailureText.h"

#include "platform/CodeLocation.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/ThrowSite.h"
#include "platform/TypeName.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <typeinfo>

namespace {

constexpr std::size_t kMaximumLength = 1024;

std::string Hex8(std::uintptr_t value)
{
    // Room for two digits a byte and the terminator, as the width of eight is only a minimum.
    char digits[2 * sizeof value + 1];
    std::snprintf(digits, sizeof digits, "%08" PRIXPTR, value);
    return digits;
}

}  // namespace

std::string StartupFailureText(const std::exception& failure)
{
    const auto* own = dynamic_cast<const Exception*>(&failure);
    const std::string className = own != nullptr ? own->ClassName() : platform::TypeNameOf(typeid(failure));
    // The program's own failures note where they are made; any other is
    // known by where it was thrown, if at all.
    const void* raised =
        own != nullptr ? own->RaiseAddress() : platform::ThrowSiteOf(dynamic_cast<const void*>(&failure));
    const std::optional<platform::CodeLocation> place = platform::LocateCode(raised);

    std::string message = failure.what();
    if (!message.empty() && message.back() != '.')
        message += '.';

    std::string text = place.has_value() ? FormatText(FailureTexts::kStartupFailure, className, place->moduleFileName,
                                                      Hex8(place->offset))
                                         : FormatText(FailureTexts::kStartupFailureUnknownPlace, className);
    text += "\r\n";
    text += message;
    text += "\r\n";
    if (text.size() > kMaximumLength)
        text.resize(kMaximumLength);
    return text;
}
