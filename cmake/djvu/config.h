/* Configuration of the DjVu library's C++ headers, matching how Debian
   built the installed libdjvulibre: a different set would change class
   layouts without any error. */
#ifndef QUILLFERN_DJVU_CONFIG_H
#define QUILLFERN_DJVU_CONFIG_H
#define HAVE_NAMESPACES 1
#define HAVE_STDINCLUDES 1
#define HAVE_EXCEPTIONS 1
#define HAVE_PTHREAD 1
#define HAS_WCHAR 1
#define HAS_WCTYPE 1
#define HAS_MBSTATE 1
#define HAVE_MEMBER_TEMPLATES 1
#define HAVE_TYPENAME 1
#define HAVE_BOOL 1
#define HAVE_INTEL_ATOMIC_BUILTINS 1
#define HAVE_GCCTLS 1
#define HAVE_STDINT_H 1
#define HAVE_INTTYPES_H 1
#define UNIX 1
#define AUTOCONF 1
#endif
