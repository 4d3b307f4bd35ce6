/* Configuration for compiling the DjVu library's own sources for the
   ThreadSanitizer build: the headers' configuration, unchanged so that class
   layouts agree with the program's, and the values that only the sources
   read, as Debian's configure finds them. */
#ifndef QUILLFERN_DJVU_TSAN_CONFIG_H
#define QUILLFERN_DJVU_TSAN_CONFIG_H
#include "../djvu/config.h"
#define DIR_DATADIR "/usr/share"
#define HAVE_STRERROR 1
#define HAVE_VSNPRINTF 1
#define HAVE_GETPWUID 1
#define HAVE_DIRENT_H 1
#define HAVE_SYS_TIME_H 1
#define TIME_WITH_SYS_TIME 1
#define HAVE_WCHAR_H 1
#define HAVE_CPUID_H 1
#define HAVE_LONG_LONG_INT 1
#define HAS_ICONV 1
#define HAS_MEMMAP 1
#define NEED_JPEG_DECODER 1
#endif
