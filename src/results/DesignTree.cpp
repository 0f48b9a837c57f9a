/*
 * Builds the result tree from heap-allocated nodes and writes it out as text, depth first, each
 * parent before its children. Format makes texts from printf-style arguments and shares no state
 * with the tree.
 */
#include "DesignTree.h"

#include <cstdarg>
#include <cstdio>

int PictureByUtilisation(double utilisation)
{
    return utilisation > 100.0 ? PictureFailed : PicturePassed;
}

DesignNode& DesignNode::Add(std::string childText, int childPicture)
{
    // Growth of the vector moves only the pointers, so references handed out earlier stay good.
    auto child = std::make_unique<DesignNode>();
    child->text = std::move(childText);
    child->picture = childPicture;
    children.push_back(std::move(child));
    return *children.back();
}

int DesignNode::CountBelow() const
{
    int n = 0;
    // A child with two leaves adds 3.
    for (const auto& c : children)
        n += 1 + c->CountBelow();
    return n;
}

namespace {

void DumpInto(const DesignNode& node, int depth, std::string& out)
{
    for (const auto& c : node.children) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += "[" + std::to_string(c->picture) + "] ";
        if (c->open && !c->children.empty())
            out += "+ ";
        out += c->text;
        out += '\n';
        DumpInto(*c, depth + 1, out);
    }
}

} // namespace

std::string DumpDesignTree(const DesignNode& node)
{
    std::string out;
    DumpInto(node, 0, out);
    return out;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first pass uses up copy, leaving args unread for the second.
    va_copy(copy, args);
    // Most texts fit the buffer and are formatted once; a longer one again
    // at its length.
    char buffer[256];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string out;
    // 255 characters fit beside the terminator, 256 need the second pass; a negative n (an error)
    // leaves the text empty.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer) {
        out.assign(buffer, static_cast<std::size_t>(n));
    } else if (n > 0) {
        // Room for the terminator, cut off again below.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}
