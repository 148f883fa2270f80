/*
 * Loads every cairo call the PDF printer uses from a shared library opened at run time, filling a
 * CairoCalls table by name. cairoCalls() tries the default library once per process and keeps
 * either the table or the failure reason. cairoLoaded() only asks whether the library is already
 * mapped.
 */
#include "print/cairo_calls.h"

#include <dlfcn.h>

#include <mutex>

namespace winplat::print {

const CairoCalls* loadCairoCalls(const char* library, CairoCalls& calls, std::string& why) {
    // Kept open for the rest of the process: fonts and surfaces made through it may outlive a file.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = std::string("cairo cannot be loaded: ") + (error ? error : library);
        return nullptr;
    }
    const char* missing = nullptr;
    // Each name is looked up even after a miss, but only the first missing name is kept for the
    // reason.
    const auto take = [&](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(handle, name));
        if (!pointer && !missing) missing = name;
    };
#define WINPLAT_CAIRO_TAKE(name) take(calls.name, #name);
    WINPLAT_CAIRO_CALLS(WINPLAT_CAIRO_TAKE)
#undef WINPLAT_CAIRO_TAKE
    if (missing) {
        // A library lacking any call is closed again and no table is returned.
        dlclose(handle);
        why = std::string("the cairo library ") + library + " has no " + missing;
        return nullptr;
    }
    return &calls;
}

const CairoCalls* cairoCalls(std::string& why) {
    static std::once_flag once;
    static CairoCalls calls;
    static const CairoCalls* loaded = nullptr;
    static std::string reason;
    // call_once makes the first caller do the load; a failure is cached too, so later callers get
    // the same reason without retrying.
    std::call_once(once, [] { loaded = loadCairoCalls(kCairoLibrary, calls, reason); });
    if (!loaded) why = reason;
    return loaded;
}

bool cairoLoaded() {
    // RTLD_NOLOAD never maps the library; the dlclose only drops the reference this dlopen added.
    void* handle = dlopen(kCairoLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace winplat::print
