// The system libraries that only the editor's fonts and pictures use (PNG, JPEG,
// fontconfig and FreeType, which bring expat and brotli), loaded when the module
// first calls one of their functions instead of with the module: a host's scan
// then maps the module and zlib (small) instead of nine files.
//
// Linked into each plug-in module (with --as-needed, so the libraries are not
// among the module's needed ones): each function below gets a small stand-in
// of the same name inside the module. A stand-in jumps through a slot that
// first holds the common resolver; the resolver loads the library, looks the
// function up, stores it in the slot and goes on to it with the caller's
// registers as they were, so later calls cost one indirect jump.
//
// Threads: any thread may make the first call; two threads resolving the same
// function at once store the same address. A library that cannot be loaded
// ends the process with a message naming it, where before the module itself
// would not have loaded. x86-64 only (the stand-ins are assembly).

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

// Each line: the library's file name, the function.
#define TAMBERLUNE_DEFERRED_FUNCTIONS(F)                                                                               \
    F ("libpng16.so.16", png_create_info_struct)                                                                       \
    F ("libpng16.so.16", png_create_read_struct)                                                                       \
    F ("libpng16.so.16", png_create_write_struct)                                                                      \
    F ("libpng16.so.16", png_destroy_read_struct)                                                                      \
    F ("libpng16.so.16", png_destroy_write_struct)                                                                     \
    F ("libpng16.so.16", png_get_IHDR)                                                                                 \
    F ("libpng16.so.16", png_get_io_ptr)                                                                               \
    F ("libpng16.so.16", png_get_tRNS)                                                                                 \
    F ("libpng16.so.16", png_get_valid)                                                                                \
    F ("libpng16.so.16", png_read_end)                                                                                 \
    F ("libpng16.so.16", png_read_image)                                                                               \
    F ("libpng16.so.16", png_read_info)                                                                                \
    F ("libpng16.so.16", png_set_IHDR)                                                                                 \
    F ("libpng16.so.16", png_set_add_alpha)                                                                            \
    F ("libpng16.so.16", png_set_error_fn)                                                                             \
    F ("libpng16.so.16", png_set_expand)                                                                               \
    F ("libpng16.so.16", png_set_gray_to_rgb)                                                                          \
    F ("libpng16.so.16", png_set_longjmp_fn)                                                                           \
    F ("libpng16.so.16", png_set_packing)                                                                              \
    F ("libpng16.so.16", png_set_read_fn)                                                                              \
    F ("libpng16.so.16", png_set_sBIT)                                                                                 \
    F ("libpng16.so.16", png_set_shift)                                                                                \
    F ("libpng16.so.16", png_set_strip_16)                                                                             \
    F ("libpng16.so.16", png_set_write_fn)                                                                             \
    F ("libpng16.so.16", png_write_end)                                                                                \
    F ("libpng16.so.16", png_write_info)                                                                               \
    F ("libpng16.so.16", png_write_rows)                                                                               \
    F ("libjpeg.so.62", jpeg_CreateCompress)                                                                           \
    F ("libjpeg.so.62", jpeg_CreateDecompress)                                                                         \
    F ("libjpeg.so.62", jpeg_calc_output_dimensions)                                                                   \
    F ("libjpeg.so.62", jpeg_destroy_compress)                                                                         \
    F ("libjpeg.so.62", jpeg_destroy_decompress)                                                                       \
    F ("libjpeg.so.62", jpeg_finish_compress)                                                                          \
    F ("libjpeg.so.62", jpeg_finish_decompress)                                                                        \
    F ("libjpeg.so.62", jpeg_read_header)                                                                              \
    F ("libjpeg.so.62", jpeg_read_scanlines)                                                                           \
    F ("libjpeg.so.62", jpeg_resync_to_restart)                                                                        \
    F ("libjpeg.so.62", jpeg_set_defaults)                                                                             \
    F ("libjpeg.so.62", jpeg_set_quality)                                                                              \
    F ("libjpeg.so.62", jpeg_start_compress)                                                                           \
    F ("libjpeg.so.62", jpeg_start_decompress)                                                                         \
    F ("libjpeg.so.62", jpeg_write_scanlines)                                                                          \
    F ("libjpeg.so.62", jpeg_std_error)                                                                                \
    F ("libfontconfig.so.1", FcCharSetAddChar)                                                                         \
    F ("libfontconfig.so.1", FcCharSetCreate)                                                                          \
    F ("libfontconfig.so.1", FcCharSetDestroy)                                                                         \
    F ("libfontconfig.so.1", FcConfigDestroy)                                                                          \
    F ("libfontconfig.so.1", FcConfigSubstitute)                                                                       \
    F ("libfontconfig.so.1", FcDefaultSubstitute)                                                                      \
    F ("libfontconfig.so.1", FcFontMatch)                                                                              \
    F ("libfontconfig.so.1", FcInitLoadConfigAndFonts)                                                                 \
    F ("libfontconfig.so.1", FcLangSetAdd)                                                                             \
    F ("libfontconfig.so.1", FcLangSetCreate)                                                                          \
    F ("libfontconfig.so.1", FcLangSetDestroy)                                                                         \
    F ("libfontconfig.so.1", FcNameParse)                                                                              \
    F ("libfontconfig.so.1", FcPatternAddCharSet)                                                                      \
    F ("libfontconfig.so.1", FcPatternAddLangSet)                                                                      \
    F ("libfontconfig.so.1", FcPatternAddWeak)                                                                         \
    F ("libfontconfig.so.1", FcPatternCreate)                                                                          \
    F ("libfontconfig.so.1", FcPatternDestroy)                                                                         \
    F ("libfontconfig.so.1", FcPatternGetInteger)                                                                      \
    F ("libfontconfig.so.1", FcPatternGetString)                                                                       \
    F ("libfreetype.so.6", FT_Add_Default_Modules)                                                                     \
    F ("libfreetype.so.6", FT_Done_Face)                                                                               \
    F ("libfreetype.so.6", FT_Done_FreeType)                                                                           \
    F ("libfreetype.so.6", FT_Done_Library)                                                                            \
    F ("libfreetype.so.6", FT_Face_GetCharVariantIndex)                                                                \
    F ("libfreetype.so.6", FT_Get_Advance)                                                                             \
    F ("libfreetype.so.6", FT_Get_Char_Index)                                                                          \
    F ("libfreetype.so.6", FT_Get_Glyph_Name)                                                                          \
    F ("libfreetype.so.6", FT_Get_Kerning)                                                                             \
    F ("libfreetype.so.6", FT_Get_Name_Index)                                                                          \
    F ("libfreetype.so.6", FT_Init_FreeType)                                                                           \
    F ("libfreetype.so.6", FT_Load_Glyph)                                                                              \
    F ("libfreetype.so.6", FT_Load_Sfnt_Table)                                                                         \
    F ("libfreetype.so.6", FT_MulFix)                                                                                  \
    F ("libfreetype.so.6", FT_New_Face)                                                                                \
    F ("libfreetype.so.6", FT_New_Library)                                                                             \
    F ("libfreetype.so.6", FT_New_Memory_Face)                                                                         \
    F ("libfreetype.so.6", FT_Outline_Decompose)                                                                       \
    F ("libfreetype.so.6", FT_Outline_EmboldenXY)                                                                      \
    F ("libfreetype.so.6", FT_Reference_Face)                                                                          \
    F ("libfreetype.so.6", FT_Reference_Library)                                                                       \
    F ("libfreetype.so.6", FT_Select_Charmap)                                                                          \
    F ("libfreetype.so.6", FT_Set_Char_Size)                                                                           \
    F ("libfreetype.so.6", FT_Set_Charmap)                                                                             \
    F ("libfreetype.so.6", FT_Set_Default_Properties)                                                                  \
    F ("libfreetype.so.6", FT_Set_Transform)                                                                           \
    F ("libfreetype.so.6", FT_Sfnt_Table_Info)

namespace
{
struct DeferredFunction
{
    const char* library;
    const char* name;
};

#define TAMBERLUNE_DEFERRED_ENTRY(library, name) { library, #name },
constexpr DeferredFunction deferredFunctions[] = { TAMBERLUNE_DEFERRED_FUNCTIONS (TAMBERLUNE_DEFERRED_ENTRY) };
#undef TAMBERLUNE_DEFERRED_ENTRY
constexpr unsigned numDeferredFunctions = sizeof (deferredFunctions) / sizeof (deferredFunctions[0]);
} // namespace

extern "C"
{
    /** Called by the resolver's entry (the caller's registers saved) with the
        function's index and its stand-in's slot: the function's address, stored in
        the slot. Ends the process when it cannot be found. */
    __attribute__ ((visibility ("hidden"), used)) void* tamberlune_deferred_resolve (unsigned index, void** slot)
    {
        const auto& function = deferredFunctions[index];
        void* library = dlopen (function.library, RTLD_NOW | RTLD_LOCAL); // kept open for good
        void* address = library != nullptr ? dlsym (library, function.name) : nullptr;

        if (address == nullptr)
        {
            std::fprintf (stderr, "Tamberlune: cannot load %s from %s: %s\n", function.name, function.library,
                          dlerror());
            std::abort();
        }

        __atomic_store_n (slot, address, __ATOMIC_RELEASE);
        return address;
    }
}

// The resolver's entry: the stand-in left the function's index in r11 and its
// slot's address in r10. Saves the argument registers (rax too: the vector
// register count of a variadic call), asks for the address, restores them and
// jumps on, so the function sees the original call (its return address included).
asm(R"(
    .text
    .p2align 4
    .type tamberlune_deferred_resolve_entry, @function
tamberlune_deferred_resolve_entry:
    push %rbp
    mov %rsp, %rbp
    push %rdi
    push %rsi
    push %rdx
    push %rcx
    push %r8
    push %r9
    push %rax
    sub $136, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    mov %r11d, %edi
    mov %r10, %rsi
    call tamberlune_deferred_resolve
    mov %rax, %r11
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    add $136, %rsp
    pop %rax
    pop %r9
    pop %r8
    pop %rcx
    pop %rdx
    pop %rsi
    pop %rdi
    pop %rbp
    jmp *%r11
    .size tamberlune_deferred_resolve_entry, .-tamberlune_deferred_resolve_entry
)");

// One stand-in per function, under the function's own name and hidden inside the
// module, with its slot, which starts at the resolver's entry. The index counts
// the stand-ins in the list's order, from the counter's value before the first.
#define TAMBERLUNE_DEFERRED_STR(x) #x
#define TAMBERLUNE_DEFERRED_XSTR(x) TAMBERLUNE_DEFERRED_STR (x)
asm(".set tamberlune_deferred_first, " TAMBERLUNE_DEFERRED_XSTR (__COUNTER__) " + 1\n");
#define TAMBERLUNE_DEFERRED_STAND_IN(library, name)                                                                    \
    asm(".section .data.rel.local.tamberlune_deferred_slot_" #name ",\"aw\"\n"                                         \
        ".p2align 3\n"                                                                                                 \
        "tamberlune_deferred_slot_" #name ":\n"                                                                        \
        "    .quad tamberlune_deferred_resolve_entry\n"                                                                \
        ".section .text.tamberlune_deferred_" #name ",\"ax\",@progbits\n"                                              \
        ".globl " #name "\n"                                                                                           \
        ".hidden " #name "\n"                                                                                          \
        ".type " #name ", @function\n" #name ":\n"                                                                     \
        "    movl $(" TAMBERLUNE_DEFERRED_XSTR (__COUNTER__) " - tamberlune_deferred_first), %r11d\n"                  \
                                                             "    lea tamberlune_deferred_slot_" #name                 \
                                                             "(%rip), %r10\n"                                          \
                                                             "    jmp *tamberlune_deferred_slot_" #name "(%rip)\n"     \
                                                             ".size " #name ", .-" #name "\n"                          \
                                                             ".text\n");
TAMBERLUNE_DEFERRED_FUNCTIONS (TAMBERLUNE_DEFERRED_STAND_IN)
