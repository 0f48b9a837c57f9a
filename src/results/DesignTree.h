// The design page's result tree as plain data: every node has a text, one
// status picture and an open flag; the Qt adapter copies such a tree into the
// tree view of the design page, and the tests read it as indented text.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Status pictures of the design tree (image, selected image and state image
// alike).
enum DesignPicture {
    PictureNone = 0,
    PictureFailed = 1,       // a utilisation above 100 %
    PicturePassed = 2,       // 100.0 % still passes
    PictureInformation = 3,  // no pass or fail
    PictureNoResult = 4,
};

// Picture of a utilisation: failed above 100 %, else passed.
int PictureByUtilisation(double utilisation);

struct DesignNode {
    std::string text;
    int picture = PictureNone;
    bool open = false;
    std::vector<std::unique_ptr<DesignNode>> children;
    // On a design situation's node whose total is 999 %: why, in plain
    // English ("" otherwise).
    std::string noResultReason;
    // On a design situation's node whose checks judged nothing: why
    // (DesignTotal::nothingJudged; "" otherwise).
    std::string nothingJudged;

    // Appends a child and returns it; the reference stays valid while the
    // node lives.
    DesignNode& Add(std::string childText, int childPicture);
    // Removes every child.
    void Clear() { children.clear(); }
    // Number of nodes below this one, at every depth.
    int CountBelow() const;
};

// The tree below node (the node itself left out) as indented text: one line
// per node, two spaces per level, "[p] " with the picture, "+ " for an open
// node with children, then the text.
std::string DumpDesignTree(const DesignNode& node);

// printf-style formatting into a string; the format is always a literal of
// the program, data texts go in as "%s" arguments.
std::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
