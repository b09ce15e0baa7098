// Where a script's BROWSER command shows its page inside the program: the web view of
// a window (ui/CPWebView.h) is one.
#pragma once

class CPWebAccessView {
public:
    virtual void SetURL(const unsigned char* url) = 0;

protected:
    ~CPWebAccessView() = default;
};
