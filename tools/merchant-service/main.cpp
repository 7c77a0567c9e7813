#include "MerchantService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>

namespace {

// Exit status 2 marks bad arguments, apart from 1 for load or listen failures.
int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [--port N] [--fixtures PATH] [--offer-version V]\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    std::string fixtures = MERCHANT_SERVICE_FIXTURES;
    std::string offeredVersion;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Every option takes a value. An option given last with no value falls through to usage.
        if (option == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            // The whole argument must be a decimal port in 0–65535, so "80x" is rejected by the
            // `*end` test. 0 lets start pick any free port.
            if (*end != '\0' || value < 0 || value > 65535)
                return usage(argv[0]);
            port = static_cast<int>(value);
        } else if (option == "--fixtures" && i + 1 < argc) {
            fixtures = argv[++i];
        } else if (option == "--offer-version" && i + 1 < argc) {
            offeredVersion = argv[++i];
        } else {
            return usage(argv[0]);
        }
    }

    // The server's threads inherit this mask, so the two stop signals reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, writing to a connection the client has closed fails with an error
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    MerchantService service(fixtures);
    if (!service.isValid()) {
        std::fprintf(stderr, "merchant-service: %s\n", service.loadError().c_str());
        return 1;
    }
    if (!offeredVersion.empty())
        service.setOfferedVersion(offeredVersion);
    int bound = service.start(port);
    if (bound < 0) {
        std::fprintf(stderr, "merchant-service: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // The bound port is printed because with --port 0 it is only known after start. It is flushed
    // so a reader on a pipe sees it at once.
    std::printf("listening on 127.0.0.1:%d\n", bound);
    std::fflush(stdout);

    int received = 0;
    // Blocks until one of the two masked signals is pending, which is possible only because they
    // were blocked above.
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
