#pragma once
// A component that publishes a reference to itself (or a part of it) into a reference asset.
class EditorReference {
public:
    virtual ~EditorReference() = default;
    virtual void GetReference() = 0;
};
