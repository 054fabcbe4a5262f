#pragma once
// Root of the class hierarchy. Objects are destroyed through Free(): the virtual
// BeforeDestruction() step runs while the object is still whole (so events raised by
// owned components while they die reach a complete object), then the object is deleted.
namespace tevrin::core {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // Safe on a null pointer, like the platform's Free.
    static void Free(TObject* object);
    void Free() { Free(this); }

protected:
    virtual ~TObject() = default;
    virtual void BeforeDestruction() {}
};

} // namespace tevrin::core
