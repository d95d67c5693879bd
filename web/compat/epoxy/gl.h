#pragma once
// The browser build's stand-in for the desktop GL loader: WebGL 2 is OpenGL ES 3.0, whose
// functions emscripten links directly, so the renderer's GLES path is all there is.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
