// Compiled only so that its target makes the precompiled header others take (PrecompiledHeaders.cmake).
