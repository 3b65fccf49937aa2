package morvek.test;

/** A complete bridge class: every host method records its call. */
public final class QuennixPub {
    private QuennixPub() {}

    public static long of_iconad_can_play() {
        return Record.answer("of_iconad_can_play");
    }

    public static long of_oriad_can_play() {
        return Record.answer("of_oriad_can_play");
    }

    public static long of_oriad_can_play_with_full() {
        return Record.answer("of_oriad_can_play_with_full");
    }

    public static long of_gift_ad_can_play() {
        return Record.answer("of_gift_ad_can_play");
    }

    public static long of_vedio_can_play() {
        return Record.answer("of_vedio_can_play");
    }

    public static void of_iconad_play() {
        Record.add("of_iconad_play", "()V");
    }

    public static void of_oriad_hide() {
        Record.add("of_oriad_hide", "()V");
    }

    public static void of_gift_ad_play() {
        Record.add("of_gift_ad_play", "()V");
    }

    public static void of_vedio_play() {
        Record.add("of_vedio_play", "()V");
    }

    public static void of_goole_show() {
        Record.add("of_goole_show", "()V");
    }

    public static void of_rate() {
        Record.add("of_rate", "()V");
    }

    public static void of_mail() {
        Record.add("of_mail", "()V");
    }

    public static void of_show_full_ad_0() {
        Record.add("of_show_full_ad_0", "()V");
    }

    public static void of_show_full_ad_1() {
        Record.add("of_show_full_ad_1", "()V");
    }

    public static void of_show_full_ad_0_succ() {
        Record.add("of_show_full_ad_0_succ", "()V");
    }

    public static void of_show_full_ad_1_succ() {
        Record.add("of_show_full_ad_1_succ", "()V");
    }

    public static void of_pause_game() {
        Record.add("of_pause_game", "()V");
    }

    public static void of_resume_game() {
        Record.add("of_resume_game", "()V");
    }

    public static void of_exit() {
        Record.add("of_exit", "()V");
    }

    public static void of_oriad_play(long left, long bottom, long width, long height) {
        Record.add("of_oriad_play", "(JJJJ)V", left, bottom, width, height);
    }

    public static void of_umeng_start(long code) {
        Record.add("of_umeng_start", "(J)V", code);
    }

    public static void of_umeng_fail(long level) {
        Record.add("of_umeng_fail", "(J)V", level);
    }

    public static void of_umeng_use(String item, long a, long b) {
        Record.add("of_umeng_use", "(Ljava/lang/String;JJ)V", item, a, b);
    }

    public static void of_google_submit(long board, long score) {
        Record.add("of_google_submit", "(JJ)V", board, score);
    }

    public static void of_google_submit_without_login(long board, long score) {
        Record.add("of_google_submit_without_login", "(JJ)V", board, score);
    }
}
