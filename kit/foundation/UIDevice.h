#pragma once
// Facts about the device the application runs on. A phone would report its own; here the
// device front end's options or a test set them. Main thread.

#include <optional>
#include <string>

class UIDevice {
public:
    static UIDevice& currentDevice();

    const std::string& model() const { return m_model; }
    const std::string& systemVersion() const { return m_systemVersion; }
    const std::string& name() const { return m_name; }
    void setModel(std::string model) { m_model = std::move(model); }
    void setSystemVersion(std::string version) { m_systemVersion = std::move(version); }
    void setName(std::string name) { m_name = std::move(name); }
    // The leading number of the system version, as the platform reads a number from text:
    // "8.1.2" is 8.1, " 9" is 9; 0 when the text starts with no number.
    double systemVersionNumber() const;

    // The machine field of uname(2) (the hardware model identifier); a value set here replaces
    // it, and resetting to empty brings the real one back.
    std::optional<std::string> machine() const;
    void setMachine(std::optional<std::string> machine) { m_machine = std::move(machine); }

    // Back to the defaults: "iPhone", "7.0", "iPhone", the real machine field.
    void reset();

private:
    UIDevice() = default;

    std::string m_model { "iPhone" };
    std::string m_systemVersion { "7.0" };
    std::string m_name { "iPhone" };
    std::optional<std::string> m_machine;
};
