// Makes the window library's application object on the command line it is
// given, as the window programs do, and tells whether the arguments the
// library leaves are those windowdisplay::ReadWindowOptions reads as the
// program's own, and whether the platform it took is the one read as
// named: writes "same" and ends with 0, or writes both and ends with 1.
// With "anew" as its first argument it makes the object on the command line
// of a start anew on offscreen (WindowOptions::onOffscreen) of the rest, and
// tells whether the library leaves the same program's arguments there and
// took offscreen.
#include "WindowDisplay.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
        line += "[" + argument + "]";
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    const bool anew = argc > 1 && std::strcmp(argv[1], "anew") == 0;
    if (anew) {
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    windowdisplay::WindowOptions read = windowdisplay::ReadWindowOptions(argc, argv);
    std::vector<std::string> line{argv[0]};
    if (anew) {
        line.insert(line.end(), read.onOffscreen.begin(), read.onOffscreen.end());
        read.platform = "offscreen";
    } else {
        line.insert(line.end(), argv + 1, argv + argc);
    }
    std::vector<char*> given;
    for (std::string& argument : line)
        given.push_back(argument.data());
    given.push_back(nullptr);
    int count = static_cast<int>(line.size());
    QApplication app(count, given.data());
    const std::vector<std::string> left(given.data() + 1, given.data() + count);
    const std::string taken = QGuiApplication::platformName().toStdString();
    const std::string named = read.platform.substr(0, read.platform.find_first_of(";:"));
    if (left == read.arguments && (named.empty() || named == taken)) {
        std::puts("same");
        return 0;
    }
    std::printf("the library leaves %s and took %s; read: %s, named %s\n", Joined(left).c_str(), taken.c_str(),
                Joined(read.arguments).c_str(), read.platform.c_str());
    return 1;
}
