#pragma once
// Names of the keyboard and text-view notifications and the keys of the keyboard's user info.
// The keyboard's final frame travels as a CGRect, its animation duration as a double (seconds).

#include "foundation/NSNotification.h"

inline const NSNotificationName UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const NSNotificationName UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline const NSNotificationName UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const NSNotificationName UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline const NSNotificationName UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

inline const std::string UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline const std::string UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
