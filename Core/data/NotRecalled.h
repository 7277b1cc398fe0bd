#pragma once

#include <exception>

// A peek found nothing cached for its path, or a write was tried during a peek.
// The server API client's peek then simply has nothing to draw.
class NotRecalled : public std::exception
{
public:
    const char *what() const noexcept override { return "not recalled"; }
};
