/*
 * Maps each mail service preset to its fixed texts: raw text, title, setup help and IMAP host. The
 * functions are independent switches over the same enum, so a new preset needs a case in each of
 * them. None has a default label; the return after each switch serves only a value outside the
 * enumerators.
 */
#include "Kettlemoor/Mail/MailPreset.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// These texts are the stored form, so an enumerator can be renamed but its text has to stay.
std::string_view rawValue(MailPreset preset) {
    switch (preset) {
    case MailPreset::gmail: return "gmail";
    case MailPreset::naver: return "naver";
    case MailPreset::daum: return "daum";
    case MailPreset::icloud: return "icloud";
    case MailPreset::custom: return "custom";
    }
    return "custom";
}

std::string title(MailPreset preset) {
    switch (preset) {
    case MailPreset::gmail: return tessel::L("Gmail");
    case MailPreset::naver: return tessel::L("네이버 메일");
    case MailPreset::daum: return tessel::L("다음 메일");
    case MailPreset::icloud: return tessel::L("iCloud 메일");
    case MailPreset::custom: return tessel::L("직접 입력");
    }
    return {};
}

std::string help(MailPreset preset) {
    switch (preset) {
    case MailPreset::gmail:
        // Adjacent literals join before tessel::L sees them, so the space ending the first piece
        // is what separates the sentences.
        return tessel::L("Google 계정에서 2단계 인증을 켠 뒤, '발급 페이지 열기'에서 앱 비밀번호(16자리)를 만들어 넣어 주세요. "
                         "평소 비밀번호로는 연결되지 않아요.");
    case MailPreset::naver:
        return tessel::L("네이버 메일 > 환경설정 > POP3/IMAP 설정에서 'IMAP/SMTP 사용'을 켜 주세요. 2단계 인증을 쓰고 있으면 "
                         "네이버 ID > 보안설정 > 2단계 인증 관리 > 애플리케이션 비밀번호 관리에서 만든 비밀번호를 넣어요.");
    case MailPreset::daum:
        return tessel::L("다음 메일 > 설정 > IMAP/POP3에서 '사용함'으로 켜 주세요. 카카오계정 > 계정 보안 > 2단계 인증 > "
                         "앱 비밀번호에서 만든 비밀번호를 넣어요 (평소 비밀번호는 안 돼요).");
    case MailPreset::icloud:
        return tessel::L("Apple 계정(account.apple.com) > 로그인 및 보안 > 앱 암호에서 만든 암호를 넣어 주세요. "
                         "2단계 인증이 켜져 있어야 만들 수 있어요.");
    case MailPreset::custom:
        return tessel::L("메일 서비스의 도움말에서 IMAP 서버 주소를 확인해 넣어 주세요. 보안 연결(SSL/TLS) 포트만 돼요 (보통 993).");
    }
    return {};
}

// A bare host without a port; the views point at literals and stay valid for the whole run.
std::string_view imapServer(MailPreset preset) {
    switch (preset) {
    case MailPreset::gmail: return "imap.gmail.com";
    case MailPreset::naver: return "imap.naver.com";
    case MailPreset::daum: return "imap.daum.net";
    case MailPreset::icloud: return "imap.mail.me.com";
    case MailPreset::custom: return "";
    }
    return "";
}

}  // namespace kettlemoor
