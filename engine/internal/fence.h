// Every header here includes this one. Any file under the tree's include
// root could be included by path, so the compiler refuses these headers to
// targets that do not link velmora_engine_internals: the engine and its
// tests alone.
#pragma once

#ifndef VELMORA_ENGINE_INTERNALS
#error "engine/internal is for the engine and its tests (link velmora_engine_internals)"
#endif
