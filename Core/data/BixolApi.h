#pragma once

class Http;

// The server API client: one asynchronous operation per server endpoint, each
// returning its record or failing with ApiException. Built once at start-up
// right after the transport; sends nothing at construction.
class BixolApi
{
public:
    explicit BixolApi(Http &http) : http_(http) {}
    BixolApi(const BixolApi &) = delete;
    BixolApi &operator=(const BixolApi &) = delete;

    Http &http() const { return http_; }

private:
    Http &http_;
};
