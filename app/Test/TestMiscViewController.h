#pragma once
// A developer screen that puts reusable pieces together: a keyboard-aware scroll view with the
// animated pull-down header (TwDIYAnimationHeader) and a load-more footer, each of which logs a
// line and ends one second later; an image loaded from a fixed address; a tab view without pages;
// and a button that starts a scan whose text goes nowhere.

#include "ui/UIViewController.h"

#include "foundation/NSNumber.h"

#include <cstdint>
#include <memory>
#include <string>

class NSURLSessionDataTask;
class QvTabView;
class QvZbarService;
class UIControl;
class UIImageView;
class UIScrollView;
class UITextView;

class TestMiscViewController : public UIViewController {
public:
    // Where the image comes from.
    static inline const std::string kImageAddress { "http://127.0.0.1:18081/test/img.png" };
    static constexpr double kEndRefreshDelay = 1;

    std::string className() const override { return "TestMiscViewController"; }

    // Outlets, connected by the storyboard.
    std::shared_ptr<UIImageView> ibImg() const { return m_ibImg.lock(); }
    void setIbImg(const std::shared_ptr<UIImageView>& view) { m_ibImg = view; }
    std::shared_ptr<UITextView> ibTxt() const { return m_ibTxt.lock(); }
    void setIbTxt(const std::shared_ptr<UITextView>& view) { m_ibTxt = view; }
    std::shared_ptr<UIScrollView> ibS() const { return m_ibS.lock(); }
    void setIbS(const std::shared_ptr<UIScrollView>& view) { m_ibS = view; }
    std::shared_ptr<QvTabView> ibT() const { return m_ibT.lock(); }
    void setIbT(const std::shared_ptr<QvTabView>& view) { m_ibT = view; }

    // The scan service of the latest scan.
    const std::shared_ptr<QvZbarService>& zbar() const { return m_zbar; }

    // Declared for trying things out; nothing sets or reads them.
    std::string s;
    std::shared_ptr<NSNumber> n;
    std::int32_t i { 0 };
    std::int64_t l { 0 };
    float f { 0 };
    double d { 0 };
    std::string token;
    std::shared_ptr<NSURLSessionDataTask> task;

    void viewDidLoad() override;

    // Starts a scan with a new service; the text read goes nowhere.
    void zbarClick(const std::shared_ptr<UIControl>& sender);
    // Wired to buttons; they do nothing.
    void btnLogin(const std::shared_ptr<UIControl>& sender);
    void btn1(const std::shared_ptr<UIControl>& sender);

protected:
    friend class UIViewController;
    TestMiscViewController() = default;

private:
    std::weak_ptr<UIImageView> m_ibImg;
    std::weak_ptr<UITextView> m_ibTxt;
    std::weak_ptr<UIScrollView> m_ibS;
    std::weak_ptr<QvTabView> m_ibT;
    std::shared_ptr<QvZbarService> m_zbar;
};
