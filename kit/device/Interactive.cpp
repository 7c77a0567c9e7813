#include "device/Device.h"

#include "device/Settling.h"
#include "foundation/RunLoop.h"

#include <chrono>
#include <future>
#include <iostream>
#include <thread>

namespace {

// What the person has seen: the screen is drawn again only when its text has changed.
class Screen {
public:
    Screen(Device& device, std::ostream& out)
        : m_device(device)
        , m_out(out)
    {
    }

    void draw()
    {
        m_drawn = m_device.render();
        m_out << m_drawn;
    }
    // Output that already shows the present screen (the `show` command's).
    void noteShown(const std::string& text)
    {
        if (text == m_device.render())
            m_drawn = text;
    }
    // `lead` goes first: the line break that ends a prompt nobody answered.
    bool drawIfChanged(const char* lead = "")
    {
        if (m_device.render() == m_drawn)
            return false;
        m_out << lead;
        draw();
        return true;
    }
    void prompt() { m_out << "> " << std::flush; }

private:
    Device& m_device;
    std::ostream& m_out;
    std::string m_drawn;
};

}

int Device::runInteractive(std::istream& in, std::ostream& out)
{
    auto& loop = RunLoop::main();
    Screen screen(*this, out);
    screen.draw();
    screen.prompt();

    auto handle = [&](const std::string& line) {
        Result result = execute(line);
        if (!result.ok) {
            out << "! " << result.message << "\n";
        } else if (!result.message.empty()) {
            out << result.message;
            if (result.message.back() != '\n')
                out << "\n";
            screen.noteShown(result.message);
        }
        if (m_quit)
            return;
        screen.drawIfChanged();
        screen.prompt();
    };

    // Lines are read on a thread of their own and handled on the main queue, one at a time, so
    // that replies, timers and toasts go on while the person types.
    bool inputEnded = false;
    std::thread reader([&] {
        for (std::string line; std::getline(in, line);) {
            auto handled = std::make_shared<std::promise<bool>>();
            auto quit = handled->get_future();
            loop.post([&, line, handled] {
                handle(line);
                handled->set_value(m_quit);
            });
            if (quit.get())
                return;
        }
        loop.post([&] { inputEnded = true; });
    });

    while (!m_quit) {
        loop.runPending();
        if (m_quit)
            break;
        if (inputEnded) {
            // The input is over (a pipe, a script fed in): what is on its way still arrives.
            Settling::settle();
            screen.drawIfChanged("\n");
            break;
        }
        if (screen.drawIfChanged("\n"))
            screen.prompt();
        loop.waitForWork(std::chrono::steady_clock::now() + std::chrono::seconds(1));
    }
    reader.join();
    out << std::flush;
    return 0;
}
