#pragma once

// Small roles a window can take on, so that another window or the frame can
// ask it for an operation through a typed call (found with dynamic_cast)
// instead of by a name at run time.

// A window that prints or previews: mode 0 previews, 1 prints.
class PrintModeTarget
{
public:
    virtual void setPrintMode(int mode) = 0;

protected:
    ~PrintModeTarget() = default;
};

// A window with an options dialog of its own, opened by the graph's pop-up
// menu item "Opzioni".
class OptionsOwner
{
public:
    virtual void SetOptions() = 0;

protected:
    ~OptionsOwner() = default;
};
