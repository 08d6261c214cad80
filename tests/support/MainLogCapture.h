#ifndef TESTS_SUPPORT_MAINLOGCAPTURE_H
#define TESTS_SUPPORT_MAINLOGCAPTURE_H

#include <sstream>
#include <string>
#include <vector>

class Timer;

// Routes the "MainLog" stream into a string while it lives, for tests to read what was logged.
class MainLogCapture
{
public:
    // `timer` (not owned, may be null) gives the lines' time prefix.
    explicit MainLogCapture(const Timer* timer = nullptr);
    // Puts back a null "MainLog".
    ~MainLogCapture();
    MainLogCapture(const MainLogCapture&) = delete;
    MainLogCapture& operator=(const MainLogCapture&) = delete;

    std::string str() const { return text.str(); }
    bool contains(const std::string& part) const { return str().find(part) != std::string::npos; }
    // The log's lines without their time prefix ("  0000. ").
    std::vector<std::string> lines() const;
    void clear() { text.str(std::string()); }

private:
    std::ostringstream text;
};

#endif
