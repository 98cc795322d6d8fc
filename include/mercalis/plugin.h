/* Public interface of libmercalis, the product-register module of the ZEL host. */
#ifndef MERCALIS_PLUGIN_H
#define MERCALIS_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
typedef uint16_t char16_t;
#endif

#define MERCALIS_EXPORT __attribute__((visibility("default")))

/* Menu caption and menu group: a newly allocated NUL-terminated UTF-16 text in *result,
   owned by the caller and released with free(). */
MERCALIS_EXPORT void Description(char16_t** result);
MERCALIS_EXPORT void Category(char16_t** result);
/* Icon numbers in the host's image list. */
MERCALIS_EXPORT int32_t SelectIcon(void);
MERCALIS_EXPORT int32_t CategoryIcon(void);
/* Opens the module inside parentWindow (the host's QWidget*, null = top level).
   Texts are NUL-terminated Windows-1252; a null pointer is the empty text. */
MERCALIS_EXPORT void CallProc(const char* caption, void* parentWindow, int32_t index, int32_t reserved,
                              const char* databaseName, const char* userName, const char* password,
                              const char* reserved2);
/* Hides the module's main screen and shows it again maximised. */
MERCALIS_EXPORT void NewPosition(void);

/* Exported by the host program; the module calls them with its index when it opens and closes. */
typedef void (*MercalisLibStateFn)(int32_t index);

#ifdef __cplusplus
}
#endif

#endif
