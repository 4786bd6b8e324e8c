// A driver library that cannot promise read-only transactions, as an older
// or a foreign driver would be: the real driver (DRIVER_LIBRARY_PATH) with
// the read-only option refused and every other call its own. It is loaded by
// file name as any driver is.
#include "driver/DriverApi.h"

#include <dlfcn.h>

namespace {

const DbxDriverApi* realApi = nullptr;
DbxDriverApi api;

DbxResult SetOption(DbxConnection* connection, int32_t option, int32_t value, const char* text)
{
    if (option == DBX_OPT_READ_ONLY)
        return DBX_ERROR;
    return realApi->setOption(connection, option, value, text);
}

}  // namespace

extern "C" DBX_DRIVER_EXPORT DbxResult getSQLDriverINTERBASE(const char* vendorLib, const char* errorResourceFile,
                                                             DbxDriver** driver, const DbxDriverApi** apiOut)
{
    void* real = dlopen(DRIVER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    auto entry = real ? reinterpret_cast<DbxGetDriverFunc>(dlsym(real, "getSQLDriverINTERBASE")) : nullptr;
    if (!entry || entry(vendorLib, errorResourceFile, driver, &realApi) != DBX_OK)
        return DBX_ERROR;
    api = *realApi;
    api.setOption = SetOption;
    *apiOut = &api;
    return DBX_OK;
}
