// Makes the window library's application object on the command line it is
// given, as the window programs do, and tells whether the arguments the
// library leaves are those windowdisplay::ReadWindowOptions reads as the
// program's own, and whether the platform it took is the one read as
// named: writes "same" and ends with 0, or writes both and ends with 1.
#include "WindowDisplay.h"

#include <QApplication>

#include <cstdio>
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
    const windowdisplay::WindowOptions read = windowdisplay::ReadWindowOptions(argc, argv);
    QApplication app(argc, argv);
    const std::vector<std::string> left(argv + 1, argv + argc);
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
