/*
 * Holds the shared application, made on first use, and moves it between states one step at a time
 * so its delegate hears each transition. URLs are recorded as opened and judged only by whether
 * they start with a scheme; with an exit handler set, exiting calls it instead of ending the
 * process.
 */
#include "ui/UIApplication.h"

#include "ui/UIApplicationDelegate.h"
#include "ui/UIWindow.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {
std::shared_ptr<UIApplication>& sharedSlot()
{
    static std::shared_ptr<UIApplication> application;
    return application;
}

std::function<void(int)>& exitHandler()
{
    static std::function<void(int)> handler;
    return handler;
}
}

std::shared_ptr<UIApplication> UIApplication::sharedApplication()
{
    auto& slot = sharedSlot();
    // Also after setSharedApplication(nullptr): the next call makes a fresh one.
    if (!slot)
        slot = make();
    return slot;
}

void UIApplication::setSharedApplication(std::shared_ptr<UIApplication> application) { sharedSlot() = std::move(application); }

void UIApplication::setApplicationState(UIApplicationState state)
{
    auto me = self<UIApplication>();
    // Steps through Inactive between Active and Background: e.g. Active to Background calls
    // willResignActive, then didEnterBackground. The delegate is read afresh each step and the
    // loop rechecks m_state, so a callback may change either.
    while (m_state != state) {
        auto delegate = m_delegate;
        switch (m_state) {
        case UIApplicationStateActive:
            if (delegate)
                delegate->applicationWillResignActive(me);
            m_state = UIApplicationStateInactive;
            break;
        case UIApplicationStateInactive:
            if (state == UIApplicationStateActive) {
                m_state = UIApplicationStateActive;
                if (delegate)
                    delegate->applicationDidBecomeActive(me);
            } else {
                m_state = UIApplicationStateBackground;
                if (delegate)
                    delegate->applicationDidEnterBackground(me);
            }
            break;
        case UIApplicationStateBackground:
            if (delegate)
                delegate->applicationWillEnterForeground(me);
            m_state = UIApplicationStateInactive;
            break;
        }
    }
}

bool UIApplication::canOpenURL(const std::string& url) const
{
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (char c : url) {
        if (c == ':')
            return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

bool UIApplication::openURL(const std::string& url)
{
    // Recorded even when it cannot be opened.
    m_openedURLs.push_back(url);
    return canOpenURL(url);
}

void UIApplication::exitProcess(int status)
{
    if (auto& handler = exitHandler()) {
        // A copy runs, so the handler may replace itself; the process then goes on.
        auto run = handler;
        run(status);
        return;
    }
    // Flushes every C output stream before exiting.
    std::fflush(nullptr);
    std::exit(status);
}

void UIApplication::setExitHandler(std::function<void(int)> handler) { exitHandler() = std::move(handler); }
