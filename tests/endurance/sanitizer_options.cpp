// Sanitizer settings of the endurance binaries.
#if defined(__SANITIZE_ADDRESS__)

// AddressSanitizer keeps freed blocks in a quarantine (256 MiB by default) before it reuses
// them, so every freed window would stay resident for hundreds of cycles and look like a
// leak. A small quarantine still catches a use soon after a free and lets resident memory
// settle once it is full. The environment's ASAN_OPTIONS add to this; they do not name it.
// The sanitizer's runtime looks the function up by name, so it must stay visible.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}
#endif
