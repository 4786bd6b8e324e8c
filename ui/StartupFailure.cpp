/*
 * Builds the text for a failure that escaped the program's entry and shows it in a Qt message box.
 * An Exception supplies its own class name and raising address; any other std::exception is named
 * by its demangled type and placed at the program file with offset 0. The address is turned into a
 * module and an offset through the dynamic loader.
 */
#include "ui/StartupFailure.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/SharedLibrary.h"
#include "ui/DisplayText.h"

#include <QMessageBox>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

namespace {

constexpr std::size_t kMaximumLength = 1024;

std::string FileNameOf(const std::string& path)
{
    const std::size_t separator = path.rfind(platform::kPathSeparator);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string TypeName(const std::exception& failure)
{
    // Because std::exception is polymorphic, typeid gives the type actually thrown, not the
    // reference's type.
    const char* mangled = typeid(failure).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // The result is copied into the returned string before the buffer is freed.
    return status == 0 && readable ? readable.get() : mangled;
}

struct CodePlace {
    std::string module;
    std::uintptr_t offset;
};

CodePlace Locate(const void* address)
{
    Dl_info info{};
    link_map* module = nullptr;
    // A null address, or one the loader finds in no module, falls back to the program file with
    // offset 0.
    if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        info.dli_fbase == nullptr || module == nullptr)
        return {FileNameOf(platform::ProgramFilePath()), 0};
    // Address 0x401234 in a module loaded at 0x400000 gives 0x1234, whatever address the module
    // was loaded at.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    // The loader knows the program itself (the module without a name of its
    // own) only by the name it was started under, which may be a link; the
    // file's own name is the one to show.
    const bool isProgram = module->l_name == nullptr || *module->l_name == '\0';
    return {FileNameOf(isProgram ? platform::ProgramFilePath() : std::string(info.dli_fname)), offset};
}

std::string Hex8(std::uintptr_t value)
{
    // Two digits for each byte and the terminator. Eight digits are a minimum: 0x1234 gives
    // "00001234", while a larger 64-bit value takes up to sixteen.
    char digits[2 * sizeof value + 1];
    std::snprintf(digits, sizeof digits, "%08" PRIXPTR, value);
    return digits;
}

}  // namespace

std::string StartupFailureText(const std::exception& failure)
{
    const auto* own = dynamic_cast<const Exception*>(&failure);
    const std::string className = own != nullptr ? own->ClassName() : TypeName(failure);
    const CodePlace place = Locate(own != nullptr ? own->RaiseAddress() : nullptr);

    std::string message = failure.what();
    if (!message.empty() && message.back() != '.')
        message += '.';

    std::string text = FormatText(FailureTexts::kStartupFailure, {className, place.module, Hex8(place.offset)});
    text += "\r\n";
    text += message;
    text += "\r\n";
    // Cuts from the end, so an overlong message loses its tail and the closing line break, never
    // the class and place.
    if (text.size() > kMaximumLength)
        text.resize(kMaximumLength);
    return text;
}

void ShowStartupFailure(const std::exception& failure)
{
    QMessageBox box(QMessageBox::Critical, DisplayText(FailureTexts::kApplicationErrorCaption),
                    DisplayText(StartupFailureText(failure)), QMessageBox::Ok);
    // Keeps Qt from reading markup in the failure's text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
