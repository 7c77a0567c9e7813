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
// Why the file cannot be used as a script or a payload, told before the run starts (the file is
// read later, through readFile): "no such file", "it is a folder", "is not a regular file" (a
// pipe, a device), or the system's reason; absent when it can. Opens it without blocking.
std::optional<std::string> unreadableFile(const std::string& path);
// A script's or a payload's bytes, through the kit's one bounded read of regular files (never
// blocking on a pipe or a device put in the file's place); absent when it cannot be read, with
// the read's reason in `problem`: "no such file", "it is a folder", "is not a regular file", "is
// beyond the bound of N bytes (M bytes)", or the system's reason.
std::optional<std::string> readFile(const std::string& path, std::size_t maxLength, std::string& problem);
// A number of seconds, not negative; absent when the text is not one.
std::optional<double> parseSeconds(const std::string& text);

}
