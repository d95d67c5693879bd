#pragma once
// Libraries that only a window or a remote source needs (the mixer, text, HTTP, and the seventy
// files they pull in) are opened on first use instead of at launch, so that a headless run does
// not pay for loading them. Each is a table of function pointers named by a list
// `X(field, function)`; the browser build links those libraries statically, and there the same
// tables point straight at the functions.

#include <string>

namespace straddle {

/// The library `soname`, opened once for the whole process and never closed (its functions stay
/// callable until exit); null with the loader's reason in `why`.
void* openLibrary(const char* soname, std::string& why);

/// The address of `symbol` in `library`; null with the reason in `why`.
void* librarySymbol(void* library, const char* symbol, std::string& why);

template <class Function>
bool bindFunction(void* library, const char* symbol, Function& out, std::string& why) {
    void* address = librarySymbol(library, symbol, why);
    out = reinterpret_cast<Function>(address);
    return address != nullptr;
}

/// The table `load` fills, loaded once for the whole process on the first call (a failure is
/// remembered too); null with the loader's reason in `why` when it could not be loaded.
template <class Table, bool (*load)(Table&, std::string&)>
const Table* loadedOnce(std::string& why) {
    static Table table;
    static std::string failure;
    static const bool loaded = load(table, failure);
    if (!loaded) why = failure;
    return loaded ? &table : nullptr;
}

}  // namespace straddle

/// A table's field for one function of its list: typed as that function.
#define STRADDLE_LIBRARY_FIELD(field, function) decltype(&::function) field = nullptr;

/// Fills `table.field` from `library`, or returns false from the enclosing loader with `why`.
#ifdef __EMSCRIPTEN__
#define STRADDLE_LIBRARY_BIND(field, function) table.field = &::function;
#else
#define STRADDLE_LIBRARY_BIND(field, function) \
    if (!::straddle::bindFunction(library, #function, table.field, why)) return false;
#endif
