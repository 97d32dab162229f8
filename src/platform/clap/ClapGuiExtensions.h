/* CLAP 1.2.0 extensions "clap.gui", "clap.timer-support" and "clap.posix-fd-support". */
#pragma once

#include "ClapCore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The id handed to the host's get_extension; ClapHostAccess::queryExtensions looks up
   clap_host_gui with it. */
#define CLAP_EXT_GUI "clap.gui"
/* Window API names, compared against clap_window::api to tell which union member carries the
   handle. */
#define CLAP_WINDOW_API_WIN32 "win32"
#define CLAP_WINDOW_API_COCOA "cocoa"
#define CLAP_WINDOW_API_X11 "x11"
#define CLAP_WINDOW_API_WAYLAND "wayland"

typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef unsigned long clap_xwnd;

/* api selects the union member. x11 holds an integer window id, while cocoa and win32 hold
   pointers; ptr reads any pointer member. */
typedef struct clap_window {
    const char* api;
    union {
        clap_nsview cocoa;
        clap_xwnd x11;
        clap_hwnd win32;
        void* ptr;
    };
} clap_window_t;

/* Three one-byte flags come first, then the ratio pair at offset 4, as the assertion below checks. */
typedef struct clap_gui_resize_hints {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

/* Host-facing table of function pointers. Field order is the binary layout, and reordering breaks
   the offsets asserted below. */
typedef struct clap_plugin_gui {
    bool (CLAP_ABI* is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (CLAP_ABI* get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (CLAP_ABI* create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (CLAP_ABI* destroy) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* set_scale) (const clap_plugin_t* plugin, double scale);
    bool (CLAP_ABI* get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (CLAP_ABI* can_resize) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    /* width and height are in and out: the plug-in may rewrite the proposed size before the host
       applies it. */
    bool (CLAP_ABI* adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (CLAP_ABI* set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool (CLAP_ABI* set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
    bool (CLAP_ABI* set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
    void (CLAP_ABI* suggest_title) (const clap_plugin_t* plugin, const char* title);
    bool (CLAP_ABI* show) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* hide) (const clap_plugin_t* plugin);
} clap_plugin_gui_t;

/* Calls the plug-in makes into the host to resize, show, hide or report closing its window. */
typedef struct clap_host_gui {
    void (CLAP_ABI* resize_hints_changed) (const clap_host_t* host);
    bool (CLAP_ABI* request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
    bool (CLAP_ABI* request_show) (const clap_host_t* host);
    bool (CLAP_ABI* request_hide) (const clap_host_t* host);
    void (CLAP_ABI* closed) (const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

#define CLAP_EXT_TIMER_SUPPORT "clap.timer-support"

typedef struct clap_plugin_timer_support {
    void (CLAP_ABI* on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;

typedef struct clap_host_timer_support {
    /* On success the host writes the new id into timer_id; on_timer later receives that same id. */
    bool (CLAP_ABI* register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (CLAP_ABI* unregister_timer) (const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

#define CLAP_EXT_POSIX_FD_SUPPORT "clap.posix-fd-support"

/* Each flag is a single bit so they combine with |; READ | ERROR is 5. */
enum {
    CLAP_POSIX_FD_READ = 1 << 0,
    CLAP_POSIX_FD_WRITE = 1 << 1,
    CLAP_POSIX_FD_ERROR = 1 << 2,
};
/* Flags travel as uint32_t rather than the enum type, so combined values like 5 remain valid. */
typedef uint32_t clap_posix_fd_flags_t;

typedef struct clap_plugin_posix_fd_support {
    void (CLAP_ABI* on_fd) (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
} clap_plugin_posix_fd_support_t;

typedef struct clap_host_posix_fd_support {
    bool (CLAP_ABI* register_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (CLAP_ABI* modify_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (CLAP_ABI* unregister_fd) (const clap_host_t* host, int fd);
} clap_host_posix_fd_support_t;

#ifdef __cplusplus
}

/* With 8-byte pointers, the api pointer plus an 8-byte union gives 16, with x11 at offset 8. */
static_assert (sizeof (clap_window_t) == 16 && offsetof (clap_window_t, x11) == 8);
/* The bools fill bytes 0 to 2 and pad to 4 for uint32_t alignment, so 4 + 2 × 4 = 12. */
static_assert (sizeof (clap_gui_resize_hints_t) == 12 && offsetof (clap_gui_resize_hints_t, aspect_ratio_width) == 4);
/* Fifteen pointers × 8 = 120; set_parent is the eleventh, at 10 × 8 = 80. */
static_assert (sizeof (clap_plugin_gui_t) == 120 && offsetof (clap_plugin_gui_t, set_parent) == 80);
/* Five pointers × 8 = 40. */
static_assert (sizeof (clap_host_gui_t) == 40);
#endif
