package morvek.test.partial;

import morvek.test.Record;

/**
 * A bridge class of an older or broken app: most methods are missing, some have other
 * signatures, some throw. None of it may disturb the game.
 */
public final class QuennixPub {
    private QuennixPub() {}

    // Works, so the test can see that earlier failures left nothing pending.
    public static long of_iconad_can_play() {
        return 1;
    }

    public static void of_rate() {
        throw new IllegalStateException("rating is broken");
    }

    public static long of_gift_ad_can_play() {
        throw new IllegalStateException("no gift today");
    }

    // Other signatures than the game's: lookups must fail.
    public static int of_vedio_can_play() {
        return 1;
    }

    public static void of_umeng_use(String item, int a, int b) {
        throw new AssertionError("wrong overload called");
    }

    public static void of_umeng_start(int code) {
        throw new AssertionError("wrong overload called");
    }

    // Instance, not static: not a host method.
    public void of_mail() {
        throw new AssertionError("instance method called");
    }

    public static void of_exit() {
        Record.add("partial.of_exit", "()V");
    }
}
