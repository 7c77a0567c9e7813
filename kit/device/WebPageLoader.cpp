/*
 * Turns web view loads into HTTP GETs and fills each view with the page's text. `install` sets a
 * load hook that fetches the view's request URL. On reply it writes either an error line or the
 * `readableText` of the body, but only while the view still exists and still holds the same
 * request. `readableText` is one left-to-right scan that drops tags, skips script and style
 * content, decodes a few entities and folds whitespace.
 */
#include "device/WebPageLoader.h"

#include "foundation/TextHelpers.h"
#include "services/http/HTTPDataClient.h"
#include "ui/UIWebView.h"

#include <cctype>
#include <map>

namespace WebPageLoader {

namespace {

bool startsWithAt(const std::string& text, size_t at, const std::string& word)
{
    // The bounds test comes first, so `substr` never runs past the end. Only the text side is
    // lowercased, so `word` must be given in lowercase.
    return at + word.size() <= text.size() && lowercasedAscii(std::string_view(text).substr(at, word.size())) == word;
}

void appendSpace(std::string& out)
{
    // Never a leading space and never two in a row, so a run of whitespace and tags folds into one
    // space.
    if (!out.empty() && out.back() != ' ')
        out += ' ';
}

}

std::string readableText(const std::string& html)
{
    static const std::map<std::string, std::string> entities {
        { "&amp;", "&" }, { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" }, { "&#39;", "'" }, { "&nbsp;", " " },
    };
    std::string out;
    for (size_t i = 0; i < html.size();) {
        char c = html[i];
        if (c == '<') {
            // The content of scripts and styles is no text a reader sees.
            for (const char* hidden : { "script", "style" }) {
                if (startsWithAt(html, i + 1, hidden)) {
                    // The skip lands on the `'<'` of the closing tag, and the `'>'` search below
                    // then steps past it. For example, `<script>x</script>y` leaves `y`. A script
                    // that is never closed drops the rest of the page.
                    auto end = html.find(std::string("</") + hidden, i);
                    i = end == std::string::npos ? html.size() : end;
                    break;
                }
            }
            auto close = html.find('>', i);
            i = close == std::string::npos ? html.size() : close + 1;
            appendSpace(out);
            continue;
        }
        if (c == '&') {
            bool decoded = false;
            for (const auto& [entity, text] : entities) {
                // An `'&'` that matches no listed entity falls through and is kept as a literal
                // character.
                if (html.compare(i, entity.size(), entity) == 0) {
                    out += text;
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
            appendSpace(out);
        else
            out += c;
        ++i;
    }
    // Only the two ends need trimming, since `appendSpace` already keeps inner spaces single.
    auto begin = out.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    auto end = out.find_last_not_of(' ');
    return out.substr(begin, end - begin + 1);
}

void install()
{
    UIWebView::setLoadHook([](const std::shared_ptr<UIWebView>& webView) {
        auto request = webView->request();
        auto url = request ? request->URL() : nullptr;
        if (!url)
            return;
        std::weak_ptr<UIWebView> weakView = webView;
        // The callback holds the view weakly, so a fetch still in flight does not keep a closed
        // screen alive.
        HTTPDataClient::GET(url->absoluteString(), [weakView, request](const HTTPReply& reply) {
            auto view = weakView.lock();
            // A later load replaced this one, or the screen has gone.
            if (!view || view->request() != request)
                return;
            if (reply.transportError)
                view->setLoadedPageText("(the page could not be loaded: " + reply.transportError->localizedDescription + ")");
            else if (reply.statusCode < 200 || reply.statusCode > 299)
                view->setLoadedPageText("(the page could not be loaded: HTTP " + std::to_string(reply.statusCode) + ")");
            else
                view->setLoadedPageText(readableText(reply.body));
        });
    });
}

}
