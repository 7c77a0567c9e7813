// A reply's bytes as the reply of every interface: validated and mapped to each path's model class
// as the client does it (under a success status, and under an error status to the error class),
// then handed to the central error hook; and mapped to every registered model class, whose models
// are printed, read back as dictionaries and archived and restored.

#include "FuzzKit.h"

#include "AppDelegate.h"
#include "Networking/QvNetworking.h"

#include "foundation/BoundedJson.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "services/http/ModelResponseSerializer.h"
#include "services/model/MappedModelClass.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"

#include <cstdint>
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

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    NSBundle::mainBundle().setResourcePath(QV_APP_RESOURCES);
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& host = replyFuzzHost();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    for (long status : { 200L, 500L }) {
        for (const auto& URL : host.URLs) {
            HTTPReply reply;
            reply.URL = URL;
            reply.statusCode = status;
            reply.allHeaderFields["Content-Type"] = "application/json;charset=UTF-8";
            reply.body = bytes;
            auto outcome = host.serializer->responseForReply(reply);
            if (outcome.response)
                outcome.response->description();
            host.delegate->handleNetWorkingError(outcome.response, outcome.error);
        }
        // The hook's toasts and alerts go, so that every input meets the same screen.
        RunLoop::main().advance(5);
        UIAlertView::dismissAllAlerts();
    }

    auto json = parseBoundedJson(bytes);
    if (json.is_discarded())
        return 0;
    for (const auto* modelClass : host.classes)
        exerciseModel(modelClass->modelFromJSON(json));
    return 0;
}
