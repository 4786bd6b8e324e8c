#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Every failure text that the program raises itself, in one place. "%s"
// stands for the argument that FormatText fills in; a text raised on behalf
// of a component is prefixed with the component's name by the code that
// raises it. The driver library, a module of its own, words what only it can
// find wrong itself (driver/); those texts, like the database client's, reach
// the user unchanged as the driver's failure text.
namespace FailureTexts {

// Definition files and the registry
inline constexpr std::string_view kCannotOpenFile = "Cannot open file \"%s\". %s";
// The file's full path and the largest size read, such as "16 MiB".
inline constexpr std::string_view kFileTooLarge = "Cannot open file \"%s\". The file is larger than %s";
inline constexpr std::string_view kInvalidRegistryDataType = "Invalid data type for '%s'";
inline constexpr std::string_view kInvalidInteger = "'%s' is not a valid integer value";

// The connect procedure
inline constexpr std::string_view kConnectionNameMissing = "Connection name missing";
inline constexpr std::string_view kRegistryFileNotFound = "Driver/Connection Registry File '%s' not found";
inline constexpr std::string_view kMissingDriverName = "Missing DriverName property";
inline constexpr std::string_view kLibraryNameNotSet = "DLL/Shared Library Name not Set";
inline constexpr std::string_view kMissingDatabase = "Missing Database property";
inline constexpr std::string_view kUnableToLoad = "Unable to Load %s";
inline constexpr std::string_view kUnableToFindProcedure = "Unable to Find Procedure %s";
inline constexpr std::string_view kErrorMappingFailed = "SQL Error: Error mapping failed";
// The library's file name, its processor, this program's, and again the
// library's: "fbclient.dll is a 32-bit library; this is the 64-bit
// EmptyTrigger: use the 32-bit package".
inline constexpr std::string_view kOtherProcessorLibrary =
    "%s is a %s library; this is the %s EmptyTrigger: use the %s package";
// A library that is there but cannot be loaded because a library it
// imports is nowhere the system looks: the library's name as given, then
// the missing one, or the missing ones joined with ", " and " and ":
// "fbclient.dll needs icuuc30.dll, which is not beside it nor where the
// system looks for libraries".
inline constexpr std::string_view kMissingDependency =
    "%s needs %s, which is not beside it nor where the system looks for libraries";
inline constexpr std::string_view kMissingDependencies =
    "%s needs %s, which are not beside it nor where the system looks for libraries";

// Transactions the caller controls
inline constexpr std::string_view kNoActiveTransaction = "No transaction is active";
// A statement asked of a connection whose attachment was lost meanwhile.
inline constexpr std::string_view kConnectionClosed = "The connection to the database is closed";

// The query
inline constexpr std::string_view kCursorNotReturned = "Cursor not returned from Query";
inline constexpr std::string_view kFieldNotFound = "Field '%s' not found";

// Something thrown that is not a failure of ours carries no text, yet it is
// still shown rather than allowed to end the program.
inline constexpr std::string_view kUnknownFailure = "Unknown failure";

// The start-up failure display
inline constexpr std::string_view kApplicationErrorCaption = "Application Error";
inline constexpr std::string_view kStartupFailure = "Exception %s in module %s at %s.";
// When no module holds the code that raised the failure, or it is not known.
inline constexpr std::string_view kStartupFailureUnknownPlace = "Exception %s at an unknown address.";

}  // namespace FailureTexts

// A text with "%s" slots, as FormatText takes it: built where the program
// is compiled, and refused there unless the text has exactly `Slots` of
// them, so that a text and the values handed to it can never disagree.
template <std::size_t Slots>
class TextWithSlots {
public:
    template <typename Text>
    consteval TextWithSlots(const Text& text) : text_(text)
    {
        std::size_t slots = 0;
        for (std::size_t at = text_.find("%s"); at != std::string_view::npos; at = text_.find("%s", at + 2))
            ++slots;
        if (slots != Slots)
            throw "the text's %s slots and the values given for it differ in number";
    }

    std::string_view Text() const { return text_; }

private:
    std::string_view text_;
};

// Fills each "%s" of `pattern`, left to right, with the next value.
std::string FillSlots(std::string_view pattern, std::initializer_list<std::string_view> values);

template <typename... Values>
std::string FormatText(TextWithSlots<sizeof...(Values)> pattern, const Values&... values)
{
    return FillSlots(pattern.Text(), {std::string_view(values)...});
}

// "SQLConnection1: DLL/Shared Library Name not Set"
std::string ComponentText(std::string_view componentName, std::string_view text);
