// A reply's bytes along one path, chosen by the input's first byte (its value modulo the number of
// paths), the rest being the body:
//   - the reply of one interface, under a success status or under an error status: validated and
//     mapped as the client does it (to the path's model class, or to the error class), handed to
//     the central error hook (twice), and its model archived and restored;
//   - mapped to one registered model class, whose model is printed, read back as a dictionary and
//     archived and restored.
// The paths are numbered in that order: every interface (by path) under the success status, every
// interface under the error status, then every class (by name). One path per input keeps the
// fuzzer fast enough to explore; a new interface or class moves the numbers after it, so an input
// of the corpus may then take a neighbouring path, which is still a valid input.

#include "FuzzKit.h"

#include "AppDelegate.h"
#include "Networking/QvNetworking.h"

#include "foundation/BoundedJson.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "services/http/ModelResponseSerializer.h"
#include "services/http/Reachability.h"
#include "services/model/MappedModelClass.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ReplyFuzzHost {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<const ModelResponseSerializer> serializer;
    std::vector<std::string> URLs;
    std::vector<const MappedModelClass*> classes;

    std::size_t pathCount() const { return URLs.size() * 2 + classes.size(); }
};

ReplyFuzzHost& replyFuzzHost()
{
    static ReplyFuzzHost host;
    return host;
}

void exerciseModel(const std::shared_ptr<Model>& model)
{
    if (!model)
        return;
    model->description();
    model->dictionaryValue();
    if (auto archive = NSKeyedArchiver::archivedDataWithRootObject(model)) {
        auto restored = NSKeyedUnarchiver::unarchiveObjectWithData(*archive);
        // Whatever was archived comes back.
        if (!restored)
            std::abort();
    }
}

void replyOfInterface(ReplyFuzzHost& host, const std::string& URL, long status, const std::string& body)
{
    HTTPReply reply;
    reply.URL = URL;
    reply.statusCode = status;
    reply.allHeaderFields["Content-Type"] = "application/json;charset=UTF-8";
    reply.body = body;
    auto outcome = host.serializer->responseForReply(reply);
    if (outcome.response) {
        outcome.response->description();
        exerciseModel(outcome.response->result);
    }
    // Twice before the screen settles, as when two requests fail together: the second meets the
    // toast or alert of the first.
    for (int time = 0; time < 2; ++time)
        host.delegate->handleNetWorkingError(outcome.response, outcome.error);
    // The hook's toasts and alerts go, so that every input meets the same screen.
    RunLoop::main().advance(5);
    UIAlertView::dismissAllAlerts();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    NSBundle::mainBundle().setResourcePath(QV_APP_RESOURCES);
    // The network is there, as one interface says; asking the machine for its interfaces at every
    // poll of the monitor took a sixth of the fuzzer's time.
    Reachability::sharedManager()->setInterfaceSource(
        [] { return std::vector<NetworkInterface> { { "wlan0", true, false, true } }; });
    auto& host = replyFuzzHost();
    auto application = UIApplication::make();
    UIApplication::setSharedApplication(application);
    host.delegate = AppDelegate::make();
    application->setDelegate(host.delegate);
    host.delegate->showFirstController();

    // The client's own table and classes; nothing is sent.
    auto client = QvNetworking::instance();
    auto table = client->modelClassesByResourcePath();
    host.serializer = std::make_shared<ModelResponseSerializer>(client->baseURL(), table, client->errorModelClass());
    for (const auto& [path, modelClass] : table)
        host.URLs.push_back(client->baseURLString() + path);
    for (const auto& name : MappedModelClass::registeredClassNames())
        if (const auto* modelClass = MappedModelClass::classNamed(name))
            host.classes.push_back(modelClass);
    RunLoop::main().runPending();
    // For whoever writes inputs by hand or converts a corpus.
    std::fprintf(stderr, "reply paths: %zu interfaces under 200 and under 500, then %zu classes\n", host.URLs.size(),
        host.classes.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& host = replyFuzzHost();
    if (size == 0 || host.pathCount() == 0)
        return 0;
    std::size_t path = data[0] % host.pathCount();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (path < host.URLs.size() * 2) {
        const bool success = path < host.URLs.size();
        replyOfInterface(host, host.URLs[path % host.URLs.size()], success ? 200L : 500L, body);
        return 0;
    }
    path -= host.URLs.size() * 2;
    auto json = parseBoundedJson(body);
    if (!json.is_discarded())
        exerciseModel(host.classes[path]->modelFromJSON(json));
    return 0;
}

