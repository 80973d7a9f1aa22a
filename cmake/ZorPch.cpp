// The one unit of zor_pch, which only makes the precompiled header that the project's targets reuse.
