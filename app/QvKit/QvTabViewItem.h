#pragma once
// One page of a tab view (QvTabView): the title its strip shows, and the storyboard and scene
// its screen is made from.

#include <string>

struct QvTabViewItem {
    std::string pageTitile;
    // The storyboard's name among the main bundle's resources.
    std::string filename;
    std::string storyBoardId;
};
