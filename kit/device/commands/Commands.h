#pragma once
// The device's commands, one file a group, and what they share. Each group registers its
// commands through Device::registerCommand; Device registers every group on first use.

#include "device/Device.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class UITextInput;
class UIView;

namespace DeviceCommands {

// show, expect, absent
void registerScreenCommands();
// tap, back, alert
void registerTouchCommands();
// type, paste, clear, compose, commit
void registerTextCommands();
// keyboard, state
void registerDeviceCommands();
// wait, waitfor, settle
void registerClockCommands();

inline Device::Result ok(std::string message = {}) { return { true, std::move(message) }; }
inline Device::Result fail(std::string message) { return { false, std::move(message) }; }

// The target is the first word; the rest of the line after it is the text.
std::pair<std::string, std::string> targetAndText(const std::string& rest);
// Why a tap cannot reach the view ("covered by X", "hidden or disabled: X"); absent when it can.
std::optional<std::string> tapRefusal(const std::shared_ptr<UIView>& view);
// Why the file cannot be read as a script or a payload: "no such file", "it is a folder", "it is
// not a regular file" (a pipe, a device), or the system's reason; absent when it can. Opens it
// without blocking.
std::optional<std::string> unreadableFile(const std::string& path);
// A number of seconds, not negative; absent when the text is not one.
std::optional<double> parseSeconds(const std::string& text);

}
