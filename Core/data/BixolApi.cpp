#include "Core/data/BixolApi.h"

BixolApi::BixolApi(Http &http) : ApiCore(http) {}

BixolApi::~BixolApi() = default;
