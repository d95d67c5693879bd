#include "engine/shared_library.h"

#include <dlfcn.h>

namespace straddle {

void* openLibrary(const char* soname, std::string& why) {
    // Local: their symbols serve only the tables, never resolve anything else of the process.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        why = std::string("cannot load ") + soname + (reason ? std::string(": ") + reason : std::string());
    }
    return library;
}

void* librarySymbol(void* library, const char* symbol, std::string& why) {
    dlerror();
    void* address = dlsym(library, symbol);
    if (!address) why = std::string("no ") + symbol + " in its library";
    return address;
}

}  // namespace straddle
