// Libraries a program loads by name at run time: host shared objects behind module handles of
// their own kind, one handle per file with a count of the loads not yet given back.
#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "winplat/base.h"
#include "winplat/cp1250.h"
#include "winplat/handles.h"
#include "winplat/module.h"
#include "winplat/paths.h"
#include "winplat/refusal.h"

namespace winplat {
namespace {

// Each failure below returns through refuse, which is given the value to return and the reason.
constexpr Refuser refuse("winplat: LoadLibraryA");

// Owns one dlopen handle and closes it with dlclose when the last shared pointer goes, which is
// when the handle table drops the entry.
struct Library final : HandleObject {
    explicit Library(void* opened, std::string path) : handle(opened), hostPath(std::move(path)) {}
    ~Library() override { dlclose(handle); }
    void* handle;
    std::string hostPath;
    // Starts at 1 for the load that opened the file; FreeLibrary closes the file once this falls
    // to 0.
    int loads = 1;
};

struct Libraries {
    std::mutex mutex;
    // Keyed by the resolved file, so loading "X\name.dll" and then "X/libname.so" counts twice on
    // one handle when both resolve to the same host file.
    std::map<std::string, uint32_t> byPath;  // host path -> handle value
};

Libraries& libraries() {
    static Libraries* instance = new Libraries;  // libraries may be freed from static destructors
    return *instance;
}

// The host file a library name stands for: the name itself, or for "X\name.dll" the host's
// "X/libname.so" and then "X/name.so".
std::optional<std::string> libraryFile(std::string_view name) {
    // A name that resolves as given is used without any renaming.
    if (auto found = files::resolve(name)) return found;
    const std::string lower = cp1250::lower(name);
    // The extension test is done on the lowered copy, so "FOO.DLL" qualifies, while the folder and
    // stem below keep the name's own case.
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".dll") != 0) return std::nullopt;
    const size_t slash = name.find_last_of("\\/");
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
    // For "plugins\Foo.DLL": slash is 7, folder is "plugins\", stem is "Foo", so the candidates
    // are "plugins\libFoo.so" and then "plugins\Foo.so".
    const std::string_view stem = name.substr(folder.size(), name.size() - folder.size() - 4);
    for (const std::string& candidate : {std::string(folder) + "lib" + std::string(stem) + ".so",
                                         std::string(folder) + std::string(stem) + ".so"}) {
        if (auto found = files::resolve(candidate)) return found;
    }
    return std::nullopt;
}

}  // namespace
}  // namespace winplat

using namespace winplat;

HMODULE LoadLibraryA(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return refuse(HMODULE{}, "no library name");
    }
    const std::optional<std::string> path = libraryFile(name);
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return refuse(HMODULE{}, "no file holds the library");
    }
    Libraries& all = libraries();
    // The lock spans the lookup, dlopen and the map insert, so two loads of one file cannot both
    // open it.
    std::lock_guard lock(all.mutex);
    if (auto it = all.byPath.find(*path); it != all.byPath.end()) {
        // An entry whose value no longer holds a Library falls through, so the file is opened anew
        // and the entry is overwritten below.
        if (auto loaded = handleTable().getAs<Library>(it->second, HandleType::Library)) {
            ++loaded->loads;
            return makeHandle<HMODULE>(it->second);
        }
    }
    // RTLD_NOW makes a missing symbol fail the load here rather than at the first call; RTLD_LOCAL
    // keeps the library's symbols out of other libraries' lookups.
    void* opened = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return refuse(HMODULE{}, dlerror());
    }
    const uint32_t handle = handleTable().add(HandleType::Library, std::make_shared<Library>(opened, *path));
    // When no slot is free, the shared pointer built above is dropped, and Library's destructor
    // closes the file again.
    if (handle == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return refuse(HMODULE{}, "the handle table is full");
    }
    all.byPath[*path] = handle;
    return makeHandle<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    const auto loaded = handleTable().getAs<Library>(handleValue(module), HandleType::Library);
    if (!loaded) return nullptr;  // ERROR_INVALID_HANDLE set by the table
    // Ordinal values are refused, because dlsym looks symbols up by name only.
    if (!name || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* entry = dlsym(loaded->handle, name);
    if (!entry) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(entry);
}

BOOL FreeLibrary(HMODULE module) {
    Libraries& all = libraries();
    // It is declared before the lock_guard, so it is destroyed after the lock is released, and
    // dlclose runs outside the mutex.
    std::shared_ptr<HandleObject> unloaded;  // closed outside the lock
    std::lock_guard lock(all.mutex);
    const uint32_t handle = handleValue(module);
    const auto loaded = handleTable().getAs<Library>(handle, HandleType::Library);
    if (!loaded) return FALSE;
    // Other loads are still outstanding, so the handle stays valid.
    if (--loaded->loads > 0) return TRUE;
    // The path entry is removed first, so a later load of this file opens it anew.
    all.byPath.erase(loaded->hostPath);
    unloaded = handleTable().remove(handle, HandleType::Library);
    return TRUE;
}
