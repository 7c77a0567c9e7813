#pragma once
// The keyboard's input mode; its primary language ("en-US", "zh-Hans", ...) tells whether the
// user composes text (marked text) before it is committed. One mode serves the whole process,
// as one keyboard does; the device switches it.

#include "foundation/NSObject.h"

#include <memory>
#include <string>

class UITextInputMode : public NSObject {
public:
    static std::shared_ptr<UITextInputMode> currentInputMode();

    std::string className() const override { return "UITextInputMode"; }

    const std::string& primaryLanguage() const { return m_primaryLanguage; }
    void setPrimaryLanguage(std::string language) { m_primaryLanguage = std::move(language); }

private:
    UITextInputMode() = default;
    std::string m_primaryLanguage { "en-US" };
};
