/*
 * Implements the shared merchant-service client. instance() builds it once, taking the base
 * address and app identity from QvSetting into a JSON head. POST wraps the caller's body in {head,
 * body}, stamps the head's id with the interface name, logs with secrets masked, and passes each
 * reply to AppDelegate's error hook before the completion. A per-interface file cache can answer a
 * post at once and suppress an unchanged reply, but the set of cached interfaces is empty, so no
 * post takes that path.
 */
#include "Networking/QvNetworking.h"

#include "AppDelegate.h"
#include "Home/QvModelMainPageInfo.h"
#include "Models/ErrorResponse.h"
#include "Models/QvModelCheckUpdate.h"
#include "Models/QvModelPkgBase.h"
#include "Models/QvModelSignin.h"
#include "Networking/QvInterfacePaths.h"
#include "Order/OrderListModel.h"
#include "Order/QvOrderDetail.h"
#include "Order/QvdeliverCompanyModel.h"
#include "QvKit/QvUtility.h"
#include "Storage/QvSetting.h"

#include "foundation/BoundedJson.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "services/http/JsonRequestSerializer.h"
#include "services/http/Reachability.h"
#include "services/log/LogMacros.h"
#include "services/log/SecretMasking.h"
#include "services/model/MappedModelClass.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"

#include <set>

namespace {

std::shared_ptr<QvNetworking>& sharedClient()
{
    // A function-local static is built on first use; resetForTesting empties it, and the next
    // instance() creates a new client.
    static std::shared_ptr<QvNetworking> client;
    return client;
}

std::string printedJSON(const nlohmann::json& value)
{
    // Indent of 2, non-ASCII kept as is, and invalid UTF-8 replaced instead of thrown on, so
    // logging an odd reply cannot raise.
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string printedTable(const ModelHttpClient::ModelClassTable& table)
{
    std::string text = "{\n";
    for (const auto& [path, modelClass] : table)
        text += "    \"" + path + "\" = " + (modelClass ? modelClass->name() : std::string("(null)")) + ";\n";
    return text + "}";
}

std::string lastPathComponent(const std::string& path)
{
    std::string trimmed = path;
    // Trailing slashes are dropped, but never the last character: "a/b.do/" becomes "a/b.do", and
    // "/" or "///" ends as "/".
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    if (trimmed == "/")
        return trimmed;
    auto slash = trimmed.rfind('/');
    // A path with no slash is its own last component, e.g. "checkUpdate.do".
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::shared_ptr<QvModelBaseHead> headOf(const QvResponse& response)
{
    auto package = std::dynamic_pointer_cast<QvModelPkgBase>(response.result);
    // A null result, or one that is not a package, has no head; nullptr makes isEqualResponse skip
    // the time reset for that side.
    return package ? package->head() : nullptr;
}

}

QvNetworking::QvNetworking(std::string baseURLString)
    : ModelHttpClient(baseURLString)
    , m_baseURLString(std::move(baseURLString))
{
}

std::shared_ptr<QvNetworking> QvNetworking::instance()
{
    auto& client = sharedClient();
    if (!client)
        client = create();
    return client;
}

void QvNetworking::resetForTesting()
{
    sharedClient().reset();
}

std::shared_ptr<QvNetworking> QvNetworking::create()
{
    // The cache folder is made even though no interface is cached yet; a failure only means
    // no cache, so it is not reported. A link in its place is replaced by a folder.
    NSFileManager::defaultManager().createDirectoryAtPath(cacheFolderPath(), true, std::nullopt, nullptr);

    std::optional<std::string> url = QvSetting::url();
    logVerbose("net create client with base url({})", url.value_or("(null)"));
    // An absent setting gives an empty base address, and POST then sends the bare path as the URL.
    auto client = ModelHttpClient::create<QvNetworking>(url.value_or(""));
    client->setRequestSerializer(JsonRequestSerializer::serializer());
    // This runs while m_header is still null, so setToken only logs; the token entry comes from
    // the head literal below.
    client->setToken(std::string());
    // The head copied into every post: "id" is overwritten per request with the interface name,
    // and "token" by setToken.
    client->m_header = {
        { "token", "" },
        { "id", "" },
        { "appUUID", QvSetting::appUUID() },
        { "version", QvUtility::getBundleVersion() },
        { "selectCityId", "2" },
    };
    client->startReachabilityLogging();
    return client;
}

void QvNetworking::startReachabilityLogging()
{
    auto reachability = Reachability::sharedManager();
    // The block only logs the numeric status; nothing here reacts to a change in reachability.
    reachability->setReachabilityStatusChangeBlock([](ReachabilityStatus status) {
        logVerbose("net status={}", static_cast<long>(status));
    });
    reachability->startMonitoring();
}

// One line per request path: the model class its successful replies are mapped to.
ModelHttpClient::ModelClassTable QvNetworking::modelClassesByResourcePath() const
{
    ModelClassTable table {
        { QvInterfacePath::kCheckUpdate, &QvModelCheckUpdate::modelClass() },
        { QvInterfacePath::kSignin, &QvModelSignin::modelClass() },
        { QvInterfacePath::kMainPageInfo, &QvModelMainPageInfo::modelClass() },
        { QvInterfacePath::kOrderDetail, &QvOrderDetail::modelClass() },
        { QvInterfacePath::kPostAndPickUpOrders, &OrderListModel::modelClass() },
        { QvInterfacePath::kQuickPassOrders, &OrderListModel::modelClass() },
        { QvInterfacePath::kRechargeOrders, &OrderListModel::modelClass() },
        { QvInterfacePath::kSearchOrders, &OrderListModel::modelClass() },
        { QvInterfacePath::kRechargeOrder, &QvModelPkgBase::modelClass() },
        { QvInterfacePath::kPickupByCode, &QvModelPkgBase::modelClass() },
        { QvInterfacePath::kExpressList, &QvdeliverCompanyModel::modelClass() },
        { QvInterfacePath::kDeliver, &QvModelPkgBase::modelClass() },
    };
    logVerbose("net set map\n{}", printedTable(table));
    return table;
}

const ModelClass* QvNetworking::errorModelClass() const
{
    return &ErrorResponse::modelClass();
}

void QvNetworking::setToken(const std::optional<std::string>& token)
{
    logVerbose("net set token({})", maskedSecret(token));
    // Writing into a null json would turn it into an object holding only the token; returning
    // keeps the head null until create assigns the full one.
    if (!m_header.is_object())
        return;
    if (token)
        m_header["token"] = *token;
    else
        m_header.erase("token");
}

std::shared_ptr<NSURLSessionDataTask> QvNetworking::POST(const std::optional<std::string>& path, const nlohmann::json& parameters,
    QvNetworkingCompletion completion)
{
    if (!path || path->empty())
        return nullptr;

    const std::string name = interfaceName(*path);
    // The cached set is empty, so needCache is false, cached stays empty, and no reply is ever
    // written to disk.
    const bool needCache = needCacheWithInterfaceName(name);
    std::optional<QvResponse> cached;
    if (needCache)
        cached = readCachedResponse(name);

    // m_header is shared across posts, so the id is set just before the envelope copies the head;
    // later posts do not change this request.
    if (m_header.is_object())
        m_header["id"] = name;
    const std::string URLString = m_baseURLString + *path;
    // Example: {"code":"1"} posted to pickupByCode.do becomes
    // {"head":{…,"id":"pickupByCode"},"body":{"code":"1"}}.
    const nlohmann::json envelope = { { "head", m_header }, { "body", parameters } };
    const std::string printed = printedEnvelope(envelope);

    // A cached reply reaches the completion before the request is sent, so the completion of a
    // cached interface can run twice.
    if (cached && completion) {
        logVerbose("net cache response====>\nURL:{}\n{}", cleanedDescription(cached->description()), printed);
        completion(cached, nullptr);
    }
    logVerbose("net request====>\nURL:{}\n{}", URLString, printed);

    // Everything is captured by value, so later head changes and the caller's stack frame do not
    // affect the reply handling.
    auto onReply = [name, needCache, cached, printed, completion = std::move(completion)](const std::optional<QvResponse>& response, NSErrorPtr error) {
        bool handled = false;
        if (auto delegate = AppDelegate::sharedDelegate())
            handled = delegate->handleNetWorkingError(response, error);
        // A fresh reply equal to the cached one apart from head times is dropped, because the
        // completion already had it from the cache.
        if (cached && response && isEqualResponse(*response, *cached))
            return;
        if (completion) {
            logVerbose("net cache response====>\nURL:{}\n{}", cleanedDescription(response ? response->description() : std::string("(null)")), printed);
            completion(response, error);
        }
        // A reply the hook handled is not written, so it is never replayed from disk.
        if (needCache && !handled && response)
            writeCachedResponse(*response, name);
    };
    return ModelHttpClient::POST(URLString, envelope, std::move(onReply));
}

bool QvNetworking::needCacheWithInterfaceName(const std::string& interfaceName)
{
    // Interfaces whose last reply is shown at once while a fresh one is fetched. None yet.
    static const std::set<std::string> cachedInterfaces;
    return cachedInterfaces.count(interfaceName) > 0;
}

bool QvNetworking::isEqualResponse(const QvResponse& response, const QvResponse& cache)
{
    auto head = headOf(response);
    auto cacheHead = headOf(cache);
    std::optional<NSNumber> begin, end, cacheBegin, cacheEnd;
    if (head) {
        begin = head->beginTime();
        end = head->endTime();
        // Begin and end times differ between otherwise equal replies. Both sides are zeroed before
        // archiving and restored afterwards, so callers still see their original times.
        head->setBeginTime(NSNumber(0));
        head->setEndTime(NSNumber(0));
    }
    if (cacheHead) {
        cacheBegin = cacheHead->beginTime();
        cacheEnd = cacheHead->endTime();
        cacheHead->setBeginTime(NSNumber(0));
        cacheHead->setEndTime(NSNumber(0));
    }
    auto archive = NSKeyedArchiver::archivedDataWithRootObject(response.result);
    auto cacheArchive = NSKeyedArchiver::archivedDataWithRootObject(cache.result);
    // If either result fails to archive, the replies count as unequal.
    const bool equal = archive && cacheArchive && *archive == *cacheArchive;
    if (head) {
        head->setBeginTime(begin);
        head->setEndTime(end);
    }
    if (cacheHead) {
        cacheHead->setBeginTime(cacheBegin);
        cacheHead->setEndTime(cacheEnd);
    }
    return equal;
}

std::string QvNetworking::interfaceName(const std::string& path)
{
    // Every path ends in ".do"; a component too short to hold it names nothing.
    std::string component = lastPathComponent(path);
    // The last three characters are cut whatever they are: "pickupByCode.do" gives "pickupByCode",
    // and "ab" gives "".
    return component.size() >= 3 ? component.substr(0, component.size() - 3) : std::string();
}

std::string QvNetworking::cleanedDescription(const std::string& description)
{
    std::string cleaned;
    cleaned.reserve(description.size());
    for (size_t i = 0; i < description.size(); ++i) {
        // A backslash followed by anything but n is dropped and the next character kept: a literal
        // "a\tb" becomes "atb"; a trailing backslash just disappears.
        if (description[i] != '\\')
            cleaned += description[i];
        else if (i + 1 < description.size() && description[i + 1] == 'n') {
            cleaned += '\n';
            ++i;
        }
    }
    return cleaned;
}

std::string QvNetworking::printedEnvelope(const nlohmann::json& envelope)
{
    // Masking happens before printing, so the logged text is built from the masked copy only.
    return printedJSON(jsonWithSecretsMasked(envelope));
}

std::string QvNetworking::cacheFolderPath()
{
    return NSCachesDirectoryPath() + "/netCache";
}

// A cache file holds the reply's status, address and body, and its result as a keyed archive.
std::optional<QvResponse> QvNetworking::readCachedResponse(const std::string& interfaceName)
{
    if (interfaceName.empty())
        return std::nullopt;
    // The interface name is the file name, which is why an empty name is refused above instead of
    // reading the folder itself.
    auto contents = NSFileManager::defaultManager().contentsAtPath(cacheFolderPath() + "/" + interfaceName);
    if (!contents)
        return std::nullopt;
    auto stored = parseBoundedJson(*contents);
    // Anything but an object whose "result" is a string is treated as no cache.
    if (!stored.is_object() || !stored.contains("result") || !stored["result"].is_string())
        return std::nullopt;
    QvResponse response;
    response.result = NSKeyedUnarchiver::unarchiveObjectWithData(stored["result"].get<std::string>());
    // A result that does not unarchive means no cache, even when the other fields are present.
    if (!response.result)
        return std::nullopt;
    // URL, statusCode and rawResult are optional in the file; a missing or mistyped one leaves
    // that field at its default.
    if (auto url = stored.find("URL"); url != stored.end() && url->is_string())
        response.URL = url->get<std::string>();
    if (auto status = stored.find("statusCode"); status != stored.end() && status->is_number_integer())
        response.statusCode = status->get<long>();
    if (auto raw = stored.find("rawResult"); raw != stored.end())
        response.rawResult = *raw;
    return response;
}

bool QvNetworking::writeCachedResponse(const QvResponse& response, const std::string& interfaceName)
{
    if (interfaceName.empty())
        return false;
    // The result is stored as its keyed archive so readCachedResponse can rebuild the model
    // object; the other fields are stored as plain JSON.
    auto archive = NSKeyedArchiver::archivedDataWithRootObject(response.result);
    if (!archive)
        return false;
    nlohmann::json stored = {
        { "URL", response.URL },
        { "statusCode", response.statusCode },
        { "rawResult", response.rawResult },
        { "result", *archive },
    };
    // Mode 0600 limits the file to its owner.
    return NSFileManager::defaultManager().createFileAtPath(cacheFolderPath() + "/" + interfaceName,
        stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 0600, nullptr);
}
