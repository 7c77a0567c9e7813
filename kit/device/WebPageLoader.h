#pragma once

#include <string>

// What a web view shows at the terminal: the device fetches each page a web view is asked to load
// and hands the page's readable text back to it.

namespace WebPageLoader {
// Makes every web view's loads go through the device; called once when the device starts.
void install();
// The readable text of an HTML page: tags and scripts dropped, entities for the common
// characters decoded, runs of blank space folded.
std::string readableText(const std::string& html);
}
