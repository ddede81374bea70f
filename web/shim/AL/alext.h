// <AL/alext.h> for the browser build: emscripten's OpenAL has no extension
// header. The audio backend only names the disconnect query, which it asks
// for once the device says it has ALC_EXT_disconnect (the browser's does not).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif
