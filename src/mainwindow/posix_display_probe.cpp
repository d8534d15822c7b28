#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "mainwindow/display_probe.h"

std::string DisplayProblem() {
    // A platform the caller chose other than X (offscreen, wayland, vnc) is Qt's to judge.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0' &&
        !std::string_view(platform).starts_with("xcb")) {
        return {};
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return "no display (DISPLAY is not set)";
    // The connection Qt's X platform makes first; if it fails here, it would fail there.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!answers) return std::string("the display ") + display + " does not answer";
    return {};
}
