/*
 * Separates catching a failure from reporting it, so that the settle step runs in between.
 */
#include "ui/DispatchGuard.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"

#include <string>

void CallGuarded(const std::function<void()>& handler, const std::function<void()>& settle,
                 const std::function<void(const std::exception&)>& report) noexcept
{
    std::exception_ptr caught;
    try {
        handler();
    } catch (...) {
        caught = std::current_exception();
    }
    // Calling an empty std::function throws, which would end the program in this noexcept
    // function.
    if (settle)
        settle();
    if (!caught)
        return;
    try {
        // Thrown again only to sort the failure by type.
        std::rethrow_exception(caught);
    } catch (const std::exception& failure) {
        report(failure);
    } catch (...) {
        report(Exception(std::string(FailureTexts::kUnknownFailure)));
    }
}
